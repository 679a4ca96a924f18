/*
 * Computes one norm and, if that succeeds, adds it to the results. Both entry points choose the
 * driver by flags.AdolescentModel, run it on the request's selection, and pass StoreRow a small
 * writer that knows the row layout of their table. StoreRow alone decides whether a row is added,
 * so the stop and limit rules are the same for both kinds of table.
 */
#include "norms/run_step.h"

#include "platform/dialogs.h"

namespace norms {

namespace {

// After the driver: the row, or the limit, or nothing when the computation failed or stopped the Run.
template <typename Writer>
void StoreRow(engine::NormResult& result, engine::NormFlags& flags, ResultTable& table,
              platform::Dialogs& dialogs, Writer writeRow) {
    if (result.NormStatus < 0 || flags.StopRun == 1)
        return;
    if (table.ResultRowCount < ResultCapacity) {
        // The count goes up first because the writer takes a grid row counted from 1: the first
        // result gets grid row 1 and table row 0, the last possible one grid row 500.
        ++table.ResultRowCount;
        writeRow(table.ResultRowCount);
        return;
    }
    // The scores just computed are not stored; the Run ends here.
    flags.StopRun = 1;
    dialogs.Warn(RowLimitMessage);
}

} // namespace

void RunLongNorm(const engine::NormRequest& request, engine::NormKind kind, engine::Gender gender,
                 engine::NormResult& result, engine::NormFlags& flags, ResultTable& table,
                 platform::Grid& grid, platform::Uniform& uniform, platform::Dialogs& dialogs,
                 const LongNormDrivers& drivers) {
    const auto driver = flags.AdolescentModel != 0 ? drivers.Teen : drivers.Full;
    driver(request.NormSelectionCount, kind, request.NormSelection, gender, result, flags.StopRun, uniform,
           dialogs);
    StoreRow(result, flags, table, dialogs, [&](std::int16_t row) {
        AddResultRow(row, request, table.ResultLabels, table.ResultValues, grid, result);
    });
}

void RunLongNormWh(const engine::NormRequest& request, engine::NormKind activeNormKind, engine::Gender gender,
                   engine::NormResult& result, engine::NormFlags& flags, ResultTable& table,
                   platform::Grid& grid, platform::Dialogs& dialogs, const WhNormDrivers& drivers) {
    int scores = 0;
    for (int s = 0; s < request.NormSelectionCount && s < engine::NormSlots; ++s) {
        const auto& slot = request.NormSelection[static_cast<std::size_t>(s)];
        // Each comparison adds 0 or 1, so two occasions with both scores and one with a weight
        // only give 5.
        scores += (slot[engine::SelZHeight] != engine::MissingValue) +
                  (slot[engine::SelZWeight] != engine::MissingValue);
    }
    const auto driver = flags.AdolescentModel != 0 ? drivers.Teen : drivers.Full;
    driver(request.NormSelectionCount, scores, request.NormSelection, gender, result, flags.StopRun);
    StoreRow(result, flags, table, dialogs, [&](std::int16_t row) {
        AddResultRowWh(row, request, activeNormKind, table.ResultLabels, table.ResultValues, grid, result);
    });
}

} // namespace norms
