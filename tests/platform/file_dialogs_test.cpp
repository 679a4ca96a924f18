/*
 * Checks the text handling around the file dialogs: filter lists are rewritten into the form the
 * dialogs take, a scripted dialog answers from prepared paths, and a typed name receives the
 * extension of the chosen filter.
 */
#include <gtest/gtest.h>

#include "platform/file_dialogs.h"

using platform::NameFilters;

// The list alternates descriptions and patterns, so six parts make three filters. The pattern *.*
// becomes *, also within the description's brackets.
TEST(NameFilters, TheProgramsFilterListsInTheDialogsForm) {
    EXPECT_EQ(NameFilters("All Files (*.*)|*.*|System Files (*.qav)|*.qav"),
              (std::vector<std::string>{"All Files (*)", "System Files (*.qav)"}));
    EXPECT_EQ(NameFilters("All Files (*.*)|*.*|System Files (*.qav)|*.qav|Text Files (*.txt)|*.txt"),
              (std::vector<std::string>{"All Files (*)", "System Files (*.qav)", "Text Files (*.txt)"}));
    // A description without its patterns gets them; several patterns are separated by blanks.
    EXPECT_EQ(NameFilters("Data|*.txt;*.dat"), (std::vector<std::string>{"Data (*.txt *.dat)"}));
    // An empty pattern part counts as every file.
    EXPECT_EQ(NameFilters("Odd|"), (std::vector<std::string>{"Odd (*)"}));
    EXPECT_TRUE(NameFilters("").empty());
}

TEST(ScriptedFileDialogs, RecordsAndAnswers) {
    platform::ScriptedFileDialogs d;
    // One answer is prepared. The first Show uses it up, and the second finds none left and
    // returns the empty path.
    d.ScriptPath("/tmp/a.qav");
    platform::FileDialogRequest r;
    r.Title = "Open";
    EXPECT_EQ(d.Show(r), "/tmp/a.qav");
    EXPECT_EQ(d.Show(r), ""); // cancelled
    // The cancelled request is logged too.
    ASSERT_EQ(d.Log().size(), 2u);
    EXPECT_EQ(d.Log()[1].Title, "Open");
}

TEST(WithFilterExtension, ANameWithoutExtensionTakesTheChosenFilters) {
    const std::string saveAs = "All Files (*.*)|*.*|System Files (*.qav)|*.qav|Text Files (*.txt)|*.txt";
    struct Case {
        std::string path;
        int filterIndex;
        std::string expected;
    };
    // The filter index counts from 1, so with three filters both 0 and 4 are out of range and
    // leave the name as typed.
    const Case cases[] = {
        {"/home/u/kids", 2, "/home/u/kids.qav"},
        {"/home/u/kids", 3, "/home/u/kids.txt"},
        {"/home/u/kids", 1, "/home/u/kids"},            // every file: no extension of its own
        {"/home/u/kids.dat", 2, "/home/u/kids.dat"},    // an extension typed stays
        {"/home/u/kids.QAV", 3, "/home/u/kids.QAV"},
        {"/home/u/v1.2/kids", 2, "/home/u/v1.2/kids.qav"}, // a dot in a folder is no extension
        {"kids", 2, "kids.qav"},
        {"/home/u/kids", 0, "/home/u/kids"},            // no filter chosen
        {"/home/u/kids", 4, "/home/u/kids"},
        {"", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WithFilterExtension(c.path, saveAs, c.filterIndex), c.expected)
            << c.path << " with filter " << c.filterIndex;
    // A filter with several patterns offers no single extension, so none is added.
    EXPECT_EQ(platform::WithFilterExtension("/home/u/kids", "Data|*.txt;*.dat", 1), "/home/u/kids");
}
