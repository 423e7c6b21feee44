// The command a report list posts for a key.
#include <gtest/gtest.h>

#include "ui/lists/listkeys.h"

namespace {

const UINT kEnter = 0x0D, kInsert = 0x2D, kDelete = 0x2E, kF2 = 0x71, kF3 = 0x72;

TEST(ListKeys, KeysChooseTheirCommands)
{
    CKeyCommandMap keys;
    keys.SetAt(kF2, 15);
    keys.SetAt(kF3, 0);
    keys.SetAt(kInsert, 32786);
    CListKeyCommands all;
    all.m_nDelete = 11;
    all.m_nEnter = 12;
    all.m_nCopy = 13;
    all.m_nPaste = 14;
    CListKeyCommands copyOnly;
    copyOnly.m_nCopy = 13;
    struct Case {
        UINT key;
        bool ctrl, shift;
        const CListKeyCommands* commands;
        UINT expected;
    } cases[] = {
        {kDelete, false, false, &all, 11},
        {kEnter, false, false, &all, 12},
        {'C', true, false, &all, 13},
        {kInsert, true, false, &all, 13},
        {'V', true, false, &all, 14},
        {kInsert, false, true, &all, 14},
        {kF2, false, false, &all, 15},
        {kF3, false, false, &all, 0},
        {'X', true, false, &all, 0},
        {kF2, true, false, &all, 0},
        // Without their own commands Delete and Enter fall to the key map
        // (neither is in it); Insert alone is a mapped key.
        {kDelete, false, false, &copyOnly, 0},
        {kEnter, false, false, &copyOnly, 0},
        {kInsert, false, false, &copyOnly, 32786},
        {'V', true, false, &copyOnly, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseListKeyCommand(c.key, c.ctrl, c.shift, *c.commands, keys), c.expected)
            << c.key << " ctrl " << c.ctrl << " shift " << c.shift;
}

}  // namespace
