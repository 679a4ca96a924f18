#pragma once
// What the norm windows share on the screen: the form font, text measures and placement in twips, the MDI
// child that holds a form, and the font adapter through which CopyFormFont reaches a widget.
#include <QFont>
#include <QFrame>
#include <QString>
#include <QWidget>
#include <string>

#include "platform/grid.h"

class QMdiArea;
class QMdiSubWindow;

namespace norms::forms {

// "MS Sans Serif" bold at the window font size; the platform substitutes its sans-serif face.
QFont FormFont(int pointSize);

// Text measures in the form's font, rounded to whole twips.
int TextWidthTwips(const QFont& font, const char* text);
int TextHeightTwips(const QFont& font, const char* text);

// Places a control in its form: left, top, width and height in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
void PlaceTwips(QWidget* w, int left, int top);
// Names a new control by the program's name for it and places it (twips); returns it.
template <typename W>
W* PlaceNamed(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    PlaceTwips(w, left, top, width, height);
    return w;
}

// The form in an MDI child window of the given outer size (twips) at (left, top) in twips. Closing the child
// closes the form first, so the form's closeEvent is its Unload; the child is deleted afterwards.
QMdiSubWindow* AddMdiChild(QMdiArea* area, QWidget* form, const QString& caption, bool maximizeButton);
void PlaceMdiChild(QWidget* child, int left, int top, int width, int height);
// The outer widget that moves and sizes: the MDI child when there is one, else the form itself.
QWidget* Frame(QWidget* form);

// The width (twips) a grid needs to show all its columns whole: the columns, its frame and, when its rows
// scroll, the vertical scroll bar. The platform's fonts run wider than the design's, so a grid sized by the
// design may need more.
int GridFitWidth(const QFrame& grid, int columnsWidth, bool scrolls);

// The font of a widget as the grid routines see it.
class WidgetFont : public platform::FontHolder {
public:
    explicit WidgetFont(QWidget* widget) : m_widget(widget) {}
    std::string FontName() const override { return m_widget->font().family().toStdString(); }
    float FontSize() const override { return static_cast<float>(m_widget->font().pointSizeF()); }
    void SetFontName(const std::string& name) override;
    void SetFontSize(float points) override;

private:
    QWidget* m_widget;
};

} // namespace norms::forms
