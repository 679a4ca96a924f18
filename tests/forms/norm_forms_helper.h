#pragma once
// What the norm windows' tests share: a boy's occasions put straight into the workspace, a cell's centre
// for the mouse, grid texts, what a deleted row leaves, and dialogs that note whether the hourglass was on
// at each message.
#include <QApplication>
#include <QPoint>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "norms/workspace.h"
#include "platform/dialogs.h"
#include "platform/qt/grid_control.h"
#include "records/grid_routines.h"

namespace norm_forms_test {

struct Occasion {
    float age, height, weight, zHeight, zWeight;
};

// Ages 2, 3, 4, ... with smooth SD scores.
inline std::vector<Occasion> Series(int n) {
    std::vector<Occasion> out;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i);
        // Series(3) gives heights 86, 93 and 100; the tests' expected texts, such as 100.00 in row
        // 3, rest on these steps.
        out.push_back({2.0f + t, 86.0f + 7.0f * t, 12.0f + 2.0f * t, 0.3f - 0.07f * t, -0.2f + 0.05f * t});
    }
    return out;
}

inline void ShowIndividual(norms::Workspace& ws, const std::vector<Occasion>& occasions) {
    ws.Current.Reset();
    // Occasion 1 goes into entry 0. Nothing here checks the table's size, so the caller must keep
    // the series short enough.
    for (std::size_t i = 0; i < occasions.size(); ++i) {
        const Occasion& o = occasions[i];
        ws.Current.CurrentOccasions[i] = {o.age, o.height, o.weight, o.zHeight, o.zWeight, 50.0f, 50.0f};
    }
    ws.Current.CurrentOccasionCount = static_cast<std::int16_t>(occasions.size());
    ws.CurrentGender = engine::GenderMale;
}

inline QPoint CellCentre(const platform::GridControl& grid, int row, int col) {
    // Grid measures count 15 to a pixel, so dividing a width by 30 gives half of it in pixels: 900
    // is 60 pixels wide, its middle 30 in.
    const QPoint inGrid(grid.ColPos(static_cast<std::int16_t>(col)) / 15 +
                            grid.ColWidth(static_cast<std::int16_t>(col)) / 30,
                        grid.RowPos(static_cast<std::int16_t>(row)) / 15 +
                            grid.RowHeight(static_cast<std::int16_t>(row)) / 30);
    // The events go to the viewport, so its offset within the grid comes off.
    return inGrid - grid.viewport()->pos();
}

inline void ClickCell(platform::GridControl& grid, int row, int col) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, row, col));
}

// Press, release, double click, release: the order a user's double click arrives in.
inline void DoubleClickCell(platform::GridControl& grid, int row, int col) {
    const QPoint at = CellCentre(grid, row, col);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
}

// Text() reads the current cell, so the selection moves there and back; otherwise a check would
// change which row a later delete acts on.
inline std::string Cell(platform::Grid& grid, int row, int col) {
    const std::int16_t r = grid.Row(), c = grid.Col();
    records::SetGridCell(grid, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col));
    std::string t = grid.Text();
    records::SetGridCell(grid, r, c);
    return t;
}

// What deleting row `at` (0-based) of the `count` rows in use leaves: the grid texts, labels and values of
// the rows below one row up, and the row that was last in use empty (texts of `columns` cells).
template <class Labels, class Values>
void ExpectRowDeleted(std::vector<std::vector<std::string>>& texts, Labels& labels, Values& values, int at,
                      int count, std::size_t columns) {
    const auto from = static_cast<std::ptrdiff_t>(at);
    const auto last = static_cast<std::ptrdiff_t>(count - 1);
    texts.erase(texts.begin() + from);
    texts.insert(texts.begin() + last, std::vector<std::string>(columns));
    std::rotate(labels.begin() + from, labels.begin() + from + 1, labels.begin() + last + 1);
    std::rotate(values.begin() + from, values.begin() + from + 1, values.begin() + last + 1);
    labels[static_cast<std::size_t>(last)].clear();
    values[static_cast<std::size_t>(last)].fill(engine::MissingValue);
}

class CursorDialogs : public platform::ScriptedDialogs {
public:
    void Warn(const std::string& text) override {
        // The cursor is noted before the base class takes the message; with no override cursor the
        // pointer is null and the entry is false.
        const QCursor* c = QApplication::overrideCursor();
        UnderHourglass.push_back(c && c->shape() == Qt::WaitCursor);
        ScriptedDialogs::Warn(text);
    }
    std::vector<bool> UnderHourglass;
};

} // namespace norm_forms_test
