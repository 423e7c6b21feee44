// The message the mail hand-over builds: recipient, subject cut, the first
// five attachments.
#include <gtest/gtest.h>

#include <string>

#include "print/mapimail.h"

namespace {

// Runs BuildMailMessage over a table of inputs and compares the parts it returns, with no mail
// system involved. The cases cover an empty recipient, a subject and an attachment list beyond
// their limits, and empty pieces between semicolons. Each row holds both the input and the
// expected result, so a new case needs only a new row.
TEST(MailMessage, Parts)
{
    std::string longSubject(300, 's');
    struct Case {
        const char* recipient;
        std::string subject;
        const char* attachments;
        bool hasRecipient;
        size_t subjectLength;
        std::vector<std::string> files;
    } cases[] = {
        {"a@b.de", "Hallo", "", true, 5, {}},
        {"", longSubject, "c:\\x.pdf", false, 255, {"c:\\x.pdf"}},
        {"a@b.de", "", "1;2;3;4;5;6", true, 0, {"1", "2", "3", "4", "5"}},
        // Empty pieces name no file.
        {"", "", "a.pdf;;b.pdf;", false, 0, {"a.pdf", "b.pdf"}},
    };
    for (const auto& c : cases) {
        MailMessageParts p = BuildMailMessage(c.recipient, c.subject.c_str(), "Text", c.attachments);
        EXPECT_EQ(p.hasRecipient, c.hasRecipient) << c.attachments;
        // Name and address are compared only where a recipient is expected.
        if (c.hasRecipient) {
            EXPECT_STREQ(p.recipientName.GetString(), c.recipient);
            EXPECT_EQ(std::string(p.recipientAddress.GetString()), std::string("SMTP:") + c.recipient);
        }
        EXPECT_EQ((size_t)p.subject.GetLength(), c.subjectLength);
        EXPECT_STREQ(p.body.GetString(), "Text");
        // Stops on a wrong count, since the loop below indexes p.files by the expected size.
        ASSERT_EQ(p.files.size(), c.files.size()) << c.attachments;
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_EQ(std::string(p.files[i].GetString()), c.files[i]);
    }
}

}  // namespace
