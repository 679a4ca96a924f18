/*
 * Checks three services: the random stream, the call into a shared library's routine, and the
 * scripted dialogs used in place of real ones. The stream must be reproducible from its seed, and
 * the other two must answer in a defined way when a library is absent or a script has run out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/dialogs.h"
#include "platform/library.h"
#include "platform/uniform.h"

namespace {

TEST(Uniform, IsTheStandardMersenneTwisterStream) {
    platform::Uniform u;
    u.Reseed(5489); // the standard's default seed: its 10000th output is 4123659995
    float last = 0;
    for (int i = 0; i < 10000; ++i)
        last = u.NextSingle();
    // A draw keeps the top 24 bits of the 32-bit output and divides by 2^24. A float holds 24 bits
    // exactly, so nothing rounds up and the largest draw stays below 1.
    EXPECT_EQ(last, static_cast<float>(4123659995u >> 8) / 16777216.0f);
}

TEST(Uniform, ReseedRestartsTheStreamAndNeverGivesOne) {
    platform::Uniform a;
    platform::Uniform b;
    // Negative seeds are accepted and must give the same stream each time.
    a.Reseed(-4);
    b.Reseed(-4);
    for (int i = 0; i < 100000; ++i) {
        const float x = a.NextSingle();
        ASSERT_EQ(x, b.NextSingle());
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
    a.Reseed(-4);
    platform::Uniform c;
    c.Reseed(-4);
    EXPECT_EQ(a.NextSingle(), c.NextSingle());
}

TEST(Uniform, DiscardSkipsAsManyDrawsAndDrawsCountFromTheSeed) {
    platform::Uniform a;
    platform::Uniform b;
    a.Reseed(-4);
    b.Reseed(-4);
    for (int i = 0; i < 1234; ++i)
        a.NextSingle();
    b.Discard(1000);
    // Skips add up, 1000 + 234 = 1234, in the position as well as in the count.
    b.Discard(234);
    EXPECT_EQ(a.Draws(), 1234u);
    EXPECT_EQ(b.Draws(), 1234u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a.NextSingle(), b.NextSingle());
    a.Reseed(7);
    EXPECT_EQ(a.Draws(), 0u);
}

TEST(DoubleRoutine, MissingLibraryOrRoutineIsAMessageNotACrash) {
    platform::DoubleRoutine missing("libnosuch.so", "XK");
    double out = 7;
    EXPECT_FALSE(missing.Call(1.0, out));
    // A failed call leaves the caller's output as it was.
    EXPECT_EQ(out, 7);
    EXPECT_NE(missing.Error().find("libnosuch.so"), std::string::npos);
    EXPECT_NE(missing.Error().find(platform::ProgramFolder()), std::string::npos);

    platform::DoubleRoutine wrongName("libxk.so", "NoSuchRoutine", QAVRO_BIN_DIR);
    EXPECT_FALSE(wrongName.Call(1.0, out));
    EXPECT_NE(wrongName.Error().find("NoSuchRoutine"), std::string::npos);

    // A folder given as a relative path does not bind.
    platform::DoubleRoutine relative("libxk.so", "XK", "bin");
    EXPECT_FALSE(relative.Bind());
}

TEST(ScriptedDialogs, RecordsEveryTextAndAnswersFromTheScript) {
    platform::ScriptedDialogs d;
    d.ScriptAnswer(platform::Answer::Cancel);
    d.ScriptInput("12");
    d.Warn("first");
    EXPECT_EQ(d.Ask("Overwrite existing data?", platform::Buttons::OkCancel), platform::Answer::Cancel);
    // With the script used up, a yes/no question is answered Yes and an input box returns empty
    // text.
    EXPECT_EQ(d.Ask("again?", platform::Buttons::YesNo), platform::Answer::Yes);
    EXPECT_EQ(d.InputBox("Age?", "QAVRO"), "12");
    EXPECT_EQ(d.InputBox("Age?", "QAVRO"), "");
    EXPECT_EQ(d.Warnings(), std::vector<std::string>{"first"});
    EXPECT_EQ(d.Questions(), (std::vector<std::string>{"Overwrite existing data?", "again?"}));
    // The log holds all kinds together: one warning, two questions and two input boxes.
    EXPECT_EQ(d.Log().size(), 5u);
}

} // namespace
