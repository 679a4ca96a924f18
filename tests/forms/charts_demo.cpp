// Shows the raw-data window's charts as a user sees them, for a look under a virtual screen: a boy of nine
// occasions with his heights, weights and height SD scores marked, and the charts of the columns named on
// the command line (2 height, 3 weight, 4 Z(height), 5 Z(weight)) opened with the Graph button.
#include <QApplication>
#include <QTemporaryDir>

#include "app/frm_main.h"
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
    const float ages[] = {0.0f, 0.5f, 1.0f, 2.0f, 4.0f, 7.0f, 10.0f, 13.5f, 17.0f};
    const float heights[] = {51.0f, 68.0f, 76.5f, 88.0f, 104.0f, 124.5f, 141.0f, 163.0f, 181.0f};
    const float weights[] = {3.6f, 8.0f, 10.2f, 12.8f, 17.0f, 24.5f, 33.0f, 50.0f, 68.0f};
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
    for (int i = 1; i < argc; ++i) {
        const auto col = static_cast<std::int16_t>(std::atoi(argv[i]));
        records::SetGridCell(grid, 1, col);
        ws.DataForm.SavedRow = 1;
        ws.DataForm.SavedCol = col;
        form->cmdGraph_Click();
    }
    return app.exec();
}
