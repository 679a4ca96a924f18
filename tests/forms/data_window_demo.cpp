// Shows the raw-data window as a user sees it, for a look under a virtual screen: the main window with a
// child of ten occasions, one extreme value and some marked points.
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
    raw_data_test::Child child{"NL-0042", "F", "12/03/2010", {}};
    const float ages[] = {0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f};
    const float heights[] = {50.2f, 61.0f, 67.5f, 75.1f, 81.9f, 87.0f, 96.1f, 103.2f, 115.4f, 160.0f};
    const float weights[] = {3.4f, 6.1f, 7.8f, 9.6f, 10.9f, 12.2f, 14.3f, 16.4f, 20.5f, 25.8f};
    for (int i = 0; i < 10; ++i)
        child.occasions.push_back({ages[i], heights[i], i == 4 ? -9.0f : weights[i]});
    if (!raw_data_test::FillDatabase(ws, {child}, dir.path()))
        return 1;
    norms::ResetWorkspace(ws);
    frmData* form = frmData::Load(ws, dialogs, main.MdiArea());
    if (!form->ShowIndividual(0))
        return 1;
    // Marks: the whole Z(height) column, and two weights.
    platform::Grid& grid = form->Grid();
    ws.DataForm.PressedRow = 0;
    ws.DataForm.SavedRow = 1;
    ws.DataForm.SavedCol = 4;
    norms::GridDblClick(ws, grid);
    for (std::int16_t r : {3, 6}) {
        records::SetGridCell(grid, r, 3);
        ws.DataForm.PressedRow = r;
        ws.DataForm.SavedRow = r;
        ws.DataForm.SavedCol = 3;
        norms::GridDblClick(ws, grid);
    }
    records::SetGridCell(grid, 2, 2);
    records::SelectCurrentCell(grid);
    form->GridControl()->setFocus();
    return app.exec();
}
