#include <gtest/gtest.h>

#include "platform/file_dialogs.h"

using platform::NameFilters;

TEST(NameFilters, TheProgramsFilterListsInTheDialogsForm) {
    // "*.*" turns into "*", so files without an extension match too.
    EXPECT_EQ(NameFilters("All Files (*.*)|*.*|System Files (*.qav)|*.qav"),
              (std::vector<std::string>{"All Files (*)", "System Files (*.qav)"}));
    EXPECT_EQ(NameFilters("All Files (*.*)|*.*|System Files (*.qav)|*.qav|Text Files (*.txt)|*.txt"),
              (std::vector<std::string>{"All Files (*)", "System Files (*.qav)", "Text Files (*.txt)"}));
    // A description without its patterns gets them; several patterns are separated by blanks.
    EXPECT_EQ(NameFilters("Data|*.txt;*.dat"), (std::vector<std::string>{"Data (*.txt *.dat)"}));
    // An empty pattern falls back to "*".
    EXPECT_EQ(NameFilters("Odd|"), (std::vector<std::string>{"Odd (*)"}));
    EXPECT_TRUE(NameFilters("").empty());
}

TEST(ScriptedFileDialogs, RecordsAndAnswers) {
    platform::ScriptedFileDialogs d;
    d.ScriptPath("/tmp/a.qav");
    platform::FileDialogRequest r;
    r.Title = "Open";
    EXPECT_EQ(d.Show(r), "/tmp/a.qav");
    // The one scripted path is used up, and an empty path means cancel; the request is still
    // logged.
    EXPECT_EQ(d.Show(r), ""); // cancelled
    ASSERT_EQ(d.Log().size(), 2u);
    EXPECT_EQ(d.Log()[1].Title, "Open");
}
