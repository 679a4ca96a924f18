#pragma once
// Children for the raw-data window tests: written to a system file and read back into the workspace's
// database, as the File menu fills it.
#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "norms/reset_workspace.h"
#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/qt/grid_control.h"
#include "records/system_file.h"

namespace raw_data_test {

inline const std::string kBin = std::string(QAVRO_BIN_DIR) + "/";

struct Occasion {
    float age = -9;
    float height = -9;
    float weight = -9;
    std::string measured = "-9";
};

struct Child {
    std::string id;
    std::string gender;
    std::string dob = "-9";
    std::vector<Occasion> occasions;
};

// The children as a database, rows in order.
inline records::Database DatabaseOf(const std::vector<Child>& children) {
    records::Database db;
    records::ClearDatabase(db);
    int row = 0;
    for (std::size_t k = 0; k < children.size(); ++k) {
        const Child& c = children[k];
        db.IndividualTable.IndId[k] = c.id;
        db.IndividualTable.IndGender[k] = c.gender;
        db.IndividualTable.IndBirthDate[k] = c.dob;
        db.IndividualTable.IndFirstRow[k] = static_cast<std::int16_t>(row);
        db.IndividualTable.IndRowCount[k] = static_cast<std::int16_t>(c.occasions.size());
        for (const Occasion& o : c.occasions) {
            db.OccasionTable.OccId[row] = c.id;
            db.OccasionTable.OccGender[row] = c.gender;
            db.OccasionTable.OccAge[row] = o.age;
            db.OccasionTable.OccHeight[row] = o.height;
            db.OccasionTable.OccWeight[row] = o.weight;
            db.OccasionTable.OccBirthDate[row] = c.dob;
            db.OccasionTable.OccMeasureDate[row] = o.measured;
            ++row;
        }
    }
    db.IndividualCount = static_cast<std::int16_t>(children.size());
    db.OccasionRowCount = static_cast<std::int16_t>(row);
    return db;
}

// Writes the children to a system file in `folder` and reads it into ws's database; false on failure.
inline bool FillDatabase(norms::Workspace& ws, const std::vector<Child>& children, const QString& folder) {
    const records::Database db = DatabaseOf(children);
    records::InitColumnLabels(ws.StandardLabels);
    platform::ScriptedDialogs quiet;
    const std::string path = QDir(folder).filePath(QStringLiteral("children.qav")).toStdString();
    if (!records::WriteSystemFile(path, db, ws.StandardLabels, quiet))
        return false;
    records::ClearDatabase(ws.Database);
    ws.Files.Delimiter = records::DelimSpace;
    const records::ReadOutcome read =
        records::ReadSystemFile(path, ws.Database, ws.Files, ws.StandardLabels, quiet);
    ws.Database.CurrentIndividual = 0;
    return read.Succeeded;
}

// The centre of a grid cell in the grid's viewport, where a click lands on it.
inline QPoint CellCentre(const platform::GridControl& grid, int row, int col) {
    const QPoint inGrid(grid.ColPos(static_cast<std::int16_t>(col)) / 15 +
                            grid.ColWidth(static_cast<std::int16_t>(col)) / 30,
                        grid.RowPos(static_cast<std::int16_t>(row)) / 15 +
                            grid.RowHeight(static_cast<std::int16_t>(row)) / 30);
    return inGrid - grid.viewport()->pos();
}

// The centile defaults without the library: nine lines 0.6667 SD apart.
inline void SetCentiles(norms::Workspace& ws) {
    ws.Centiles.CentileCount = 9;
    for (int k = 1; k <= 9; ++k)
        ws.Centiles.CentileZ[static_cast<std::size_t>(k)] = static_cast<float>((k - 5) * 0.6667);
}

} // namespace raw_data_test
