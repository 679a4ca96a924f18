// Shows the charts as a user sees them, for a look under a virtual screen: a boy of nine occasions with his
// heights, weights and height SD scores marked, and the charts named on the command line opened with the
// Graph buttons: 2 height, 3 weight, 4 Z(height), 5 Z(weight) of the raw data; "hb C", "wb C" and "wh C"
// run the sequential norm of that results window (on two previous occasions; wh on the current height and
// previous weight), mark its grid column C and chart it. A first argument "tall-short" shows a boy whose
// height SD scores reach about 3.5 and -3.5.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <cstring>

#include "app/frm_main.h"
#include "norms/forms/frm_norm_sequential.h"
#include "norms/forms/frm_results.h"
#include "norms/raw_data.h"
#include "norms/reset_workspace.h"
#include "platform/qt/qt_dialogs.h"
#include "raw_data_fixture.h"
#include "records/forms/frm_data.h"
#include "records/grid_routines.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::QtDialogs dialogs;
    frmMain main(dialogs, raw_data_test::kBin);
    if (!main.MDIForm_Load())
        return 1;
    main.show();
    norms::Workspace& ws = main.Workspace();
    QTemporaryDir dir;
    raw_data_test::Child child{"NL-0107", "M", "-9", {}};
    const float ages[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f, 6.5f, 8.0f};
    const float heights[] = {68.0f, 76.0f, 82.0f, 87.5f, 96.0f, 103.5f, 110.0f, 119.0f, 127.0f};
    const float weights[] = {8.0f, 10.0f, 11.2f, 12.6f, 14.5f, 16.4f, 18.6f, 22.0f, 25.8f};
    // "tall-short" first: a boy with a height SD score near 3.5 at 6 and near -3.5 at 10 instead.
    const bool tallShort = argc > 1 && !std::strcmp(argv[1], "tall-short");
    if (tallShort)
        child.occasions = {{6.0f, 133.6f, 24.0f}, {8.0f, 128.0f, 25.0f}, {10.0f, 120.0f, 26.0f}};
    else
        for (int i = 0; i < 9; ++i)
            child.occasions.push_back({ages[i], heights[i], weights[i]});
    if (!raw_data_test::FillDatabase(ws, {child}, dir.path()))
        return 1;
    norms::ResetWorkspace(ws);
    frmData* form = frmData::Load(ws, dialogs, main.MdiArea());
    if (!form->ShowIndividual(0))
        return 1;
    platform::Grid& grid = form->Grid();
    // Whole columns marked through their headers: height, weight, Z(height).
    for (std::int16_t col : {2, 3, 4}) {
        ws.DataForm.PressedRow = 0;
        ws.DataForm.SavedRow = 1;
        ws.DataForm.SavedCol = col;
        records::SetGridCell(grid, 1, col);
        norms::GridDblClick(ws, grid);
    }
    auto window = [&main](const char* name) -> QWidget* {
        for (QMdiSubWindow* w : main.MdiArea()->subWindowList())
            if (w->widget() && w->widget()->objectName() == QLatin1String(name))
                return w->widget();
        return nullptr;
    };
    for (int i = tallShort ? 2 : 1; i < argc; ++i) {
        const bool hb = !std::strcmp(argv[i], "hb"), wb = !std::strcmp(argv[i], "wb"),
                   wh = !std::strcmp(argv[i], "wh");
        if ((hb || wb || wh) && i + 1 < argc) {
            // Norms > Every height on previous two heights, Every weight on previous two weights, Every
            // weight on current height and previous weight.
            main.mnuNormLItem_Click(hb ? 4 : wb ? 6 : 7);
            auto* dialog = qobject_cast<frmNormSequential*>(window(hb   ? "frmNormHt2"
                                                                   : wb ? "frmNormWt2"
                                                                        : "frmNormWh"));
            if (!dialog)
                return 1;
            dialog->cmdRun_Click();
            auto* results = qobject_cast<frmResults*>(window(hb ? "frmHb" : wb ? "frmWb" : "frmWh"));
            if (!results)
                return 1;
            const auto col = static_cast<std::int16_t>(std::atoi(argv[++i]));
            platform::Grid& rg = results->Grid();
            for (std::int16_t r = 1; r <= results->Table().ResultRowCount; ++r) {
                records::SetGridCell(rg, r, col);
                if (!rg.Text().empty())
                    rg.SetText(rg.Text() + "*");
            }
            records::SetGridCell(rg, 1, col);
            results->cmdGraph_Click();
            continue;
        }
        const auto col = static_cast<std::int16_t>(std::atoi(argv[i]));
        records::SetGridCell(grid, 1, col);
        ws.DataForm.SavedRow = 1;
        ws.DataForm.SavedCol = col;
        form->cmdGraph_Click();
    }
    return app.exec();
}
