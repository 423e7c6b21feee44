/*
 * Answers the contact code's calls to the clipboard, registry, shell, message boxes and dialogs
 * from plain public fields instead of the real system. Constructing the object installs it and
 * destroying it uninstalls it, so it has to live as long as the code under test runs. A test first
 * sets the answers, then runs the code, then reads the recorded arguments in the order of the
 * calls. The sheets and dialogs call functions given by the test, which act in place of a user and
 * may change the record.
 */
#pragma once
// A recording stand-in for the platform services of the contact operations.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "tests/common/scratch_dir.h"

class FakeContactOs : public CContactOs {
public:
    FakeContactOs() { SetContactOsForTest(this); }
    // Installs null and not an earlier object, so two of these should not be nested.
    ~FakeContactOs() override { SetContactOsForTest(nullptr); }

    CString GetClipboardText() override { return clipboard; }
    BOOL SetClipboardText(const CString& text) override
    {
        // Stored even when clipboardWorks is FALSE, so a test of the failure can still see the
        // text that was offered.
        clipboard = text;
        return clipboardWorks;
    }
    CString ReadRegistryString(const CString& keyPath, const CString& valueName) override
    {
        registryReads.push_back(std::string(keyPath) + "|" + std::string(valueName));
        // The answer depends on the key path alone: two values under one key read the same. An
        // unknown path gives an empty string.
        return registry[std::string(keyPath)];
    }
    BOOL StartProcess(const CString& application, const CString& commandLine, const CString& folder) override
    {
        started.push_back({std::string(application), std::string(commandLine), std::string(folder)});
        return startWorks;
    }
    INT_PTR ShellExecuteFile(const CString& verb, const CString& file, const CString& parameters, const CString& folder,
                             int show) override
    {
        shell.push_back({std::string(verb), std::string(file), std::string(parameters), std::string(folder),
                         std::to_string(show)});
        return shellResult;
    }
    int ShowMessage(const CString& text, UINT style) override
    {
        messages.push_back(std::string(text));
        styles.push_back(style);
        if (answers.empty())
            return 1;
        // Taken from the front: with answers {2, 6} three calls return 2, 6 and then 1, the value
        // of IDOK.
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    BOOL SaveThumbnail(const CString& source, const CString& target, int maxWidth, int maxHeight) override
    {
        thumbnails.push_back(std::string(source) + ">" + std::string(target));
        EXPECT_EQ(250, maxWidth);
        EXPECT_EQ(300, maxHeight);
        // The bytes copied, so that tests need no real pictures.
        return thumbnailWorks && WriteFileBytes(target, ReadFileBytes(source));
    }
    BOOL RunContactSheet(CAdress& record, ContactSheetValues& values, int startPage) override
    {
        // Recorded before the queue is looked at, so a sheet without a prepared run is still
        // counted.
        sheetStartPages.push_back(startPage);
        sheetPhotoPaths.push_back(std::string(values.photoPath));
        if (sheetRuns.empty())
            return FALSE;
        // Copied out and removed from the queue before it runs, so a run that opens the sheet
        // again gets the next entry and not itself.
        auto run = sheetRuns.front();
        sheetRuns.erase(sheetRuns.begin());
        return run(record, values);
    }
    BOOL RunGroupSheet(int count, int* states) override
    {
        groupCount = count;
        // Copied before groupRun can change the array. It reads ADRESS_GROUP_COUNT entries
        // whatever count says, so the caller's array must hold that many.
        shownStates.assign(states, states + ADRESS_GROUP_COUNT);
        return groupRun ? groupRun(states) : FALSE;
    }
    void RunHintDialog(const CMyDWordArray& ids, int& stopShowing) override
    {
        std::vector<DWORD> list;
        for (int i = 0; i < ids.GetSize(); ++i)
            list.push_back(ids[i]);
        hints.push_back(list);
        stopShowing = hintStop;
    }
    void RunOfferDialog(ContactOffer offer) override { offers.push_back(offer); }
    BOOL RunCardDialog(CAdress& contact, int& editorPage) override
    {
        // Taken before cardRun, which may change the contact.
        cardContacts.push_back(contact.GetRecordId());
        if (!cardRun)
            return FALSE;
        return cardRun(contact, editorPage);
    }
    void RunDialDialog(CAdress& contact, const CString& preset) override
    {
        // A dialRun replaces the recording: dialPresets stays empty while one is set.
        if (dialRun) {
            dialRun(contact, preset);
            return;
        }
        dialPresets.push_back(std::string(preset));
    }
    LONG RequestMakeCall(const CString& destination, const CString& appName, const CString& calledParty,
                         const CString& comment) override
    {
        calls.push_back({std::string(destination), std::string(appName), std::string(calledParty),
                         std::string(comment)});
        return 0;
    }

    CString clipboard;
    BOOL clipboardWorks = TRUE;
    std::map<std::string, CString> registry;
    std::vector<std::string> registryReads;
    std::vector<std::vector<std::string>> started;
    BOOL startWorks = TRUE;
    std::vector<std::vector<std::string>> shell;
    // ShellExecute reports success by a value above 32, so 42 is a success; a test sets 32 or less
    // for a failure.
    INT_PTR shellResult = 42;
    std::vector<std::string> messages;
    std::vector<UINT> styles;
    std::vector<std::string> thumbnails;
    BOOL thumbnailWorks = TRUE;
    std::vector<std::function<BOOL(CAdress&, ContactSheetValues&)>> sheetRuns;
    std::vector<int> sheetStartPages;
    std::vector<std::string> sheetPhotoPaths;
    int groupCount = 0;
    std::vector<int> shownStates;
    std::function<BOOL(int*)> groupRun;
    std::vector<std::vector<DWORD>> hints;
    int hintStop = 0;
    std::vector<int> offers;
    std::vector<int> answers;  // ShowMessage's answers in turn; then 1
    std::function<BOOL(CAdress&, int&)> cardRun;
    std::vector<DWORD> cardContacts;
    std::function<void(CAdress&, const CString&)> dialRun;
    std::vector<std::string> dialPresets;
    std::vector<std::vector<std::string>> calls;
};
