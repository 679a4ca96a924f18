// Qt's painting leaves the upper halves of the vector registers in use, and while they are, the engine's
// plain SSE code runs several times slower on some processors. Every routine by which the program enters
// the engine gives them back clean before its work, whatever the caller left.
#include "platform/vector_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/centile_curves.h"
#include "engine/long_norms.h"
#include "engine/reference.h"
#include "platform/dialogs.h"
#include "platform/uniform.h"

namespace {

// Leaves ymm8's upper half holding ones, as AVX code that ends without vzeroupper does; true when the
// processor then reports the upper halves in use (false where it has no AVX or cannot tell).
bool LeaveUpperHalvesInUse() {
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("avx"))
        return false;
    __asm__ volatile("vpcmpeqd %%xmm0, %%xmm0, %%xmm0\n\t"
                     "vinsertf128 $1, %%xmm0, %%ymm0, %%ymm0"
                     :
                     :
                     : "xmm0");
    return platform::UpperVectorStateInUse();
#else
    return false;
#endif
}

engine::NormSelectionTable FourOccasions() {
    engine::NormRequest r;
    const float slots[4][3] = {{3.2f, 0.4f, 0.1f}, {5.1f, 0.7f, 0.3f}, {7.4f, 0.5f, 0.6f}, {9.0f, 1.1f, 0.2f}};
    for (std::size_t i = 0; i < 4; ++i) {
        r.NormSelection[i][engine::SelAge] = slots[i][0];
        r.NormSelection[i][engine::SelZHeight] = slots[i][1];
        r.NormSelection[i][engine::SelZWeight] = slots[i][2];
    }
    return r.NormSelection;
}

engine::ReferenceTables BoysReference() {
    engine::ReferenceTables ref;
    ref.HeightReferenceFile = std::string(QAVRO_BIN_DIR) + "/bhtb.dat";
    ref.WeightReferenceFile = std::string(QAVRO_BIN_DIR) + "/bwtb.dat";
    return ref;
}

TEST(UpperVectorState, EveryEntryOfTheEngineStartsFromItCleared) {
    const engine::NormSelectionTable selection = FourOccasions();
    engine::NormResult result;
    std::int16_t stopRun = 0;
    platform::Uniform uniform;
    platform::ScriptedDialogs dialogs;
    engine::ReferenceTables reference = BoysReference();
    ASSERT_TRUE(engine::ReadReferenceFiles(reference, dialogs));
    const std::vector<float> centileZ = {0.0f, -2.0f, 0.0f, 2.0f};
    engine::CurveTable heightCurves, weightCurves;

    struct Entry {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Entry> entries = {
        {"LongNormsFull",
         [&] {
             engine::LongNormsFull(4, engine::NormKindHeight, selection, engine::GenderMale, result, stopRun,
                                   uniform, dialogs);
         }},
        {"LongNormsTeen",
         [&] {
             engine::LongNormsTeen(3, engine::NormKindWeight, selection, engine::GenderFemale, result, stopRun,
                                   uniform, dialogs);
         }},
        {"CondZWtHtFull", [&] { engine::CondZWtHtFull(2, 4, selection, engine::GenderMale, result, stopRun); }},
        {"CondZWtHtTeen", [&] { engine::CondZWtHtTeen(2, 4, selection, engine::GenderFemale, result, stopRun); }},
        {"BuildCentileTables",
         [&] { engine::BuildCentileTables(reference, 3, centileZ, heightCurves, weightCurves); }},
        {"LMSZScore", [&] { result.NormZ[1] = engine::LMSZScore(reference.HeightReference, 7.5f, 125.0f); }},
        {"ReadReferenceFiles", [&] { engine::ReadReferenceFiles(reference, dialogs); }},
    };
    platform::UpperVectorStateInUse();
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        if (!LeaveUpperHalvesInUse())
            GTEST_SKIP() << "the processor has no AVX or does not report the state in use";
        entry.run();
        EXPECT_FALSE(platform::UpperVectorStateInUse());
    }
    EXPECT_TRUE(dialogs.Log().empty());
}

} // namespace
