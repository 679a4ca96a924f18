/*
 * Gives the norm windows their font, text measures, placement and MDI framing, with sizes passed
 * in twips and turned into Qt pixels here. AddMdiChild wraps a form, and Frame later finds that
 * wrapper again, so callers can move or close the outer window without knowing whether there is
 * one. WidgetFont lets the grid routines read and change a widget's font.
 */
#include "norms/forms/form_support.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <cmath>

#include "platform/qt/twips.h"

namespace norms::forms {

QFont FormFont(int pointSize) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(pointSize);
    f.setBold(true);
    return f;
}

int TextWidthTwips(const QFont& font, const char* text) {
    return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text)) * platform::TwipsPerPixel;
}

int TextHeightTwips(const QFont& font, const char* text) {
    return QFontMetrics(font).boundingRect(QString::fromUtf8(text)).height() * platform::TwipsPerPixel;
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::Twips(left), platform::Twips(top), platform::Twips(width),
                   platform::Twips(height));
}

void PlaceTwips(QWidget* w, int left, int top) {
    w->move(platform::Twips(left), platform::Twips(top));
}

// A form put into an MDI area has the QMdiSubWindow as its parent; any other parent, or none,
// yields the form itself.
QWidget* Frame(QWidget* form) {
    if (auto* child = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return child;
    return form;
}

QMdiSubWindow* AddMdiChild(QMdiArea* area, QWidget* form, const QString& caption, bool maximizeButton) {
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    QMdiSubWindow* child = area->addSubWindow(form, flags);
    // The form is a child widget of this window, so deleting the window on close deletes the form
    // too.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(caption);
    form->setWindowTitle(caption);
    return child;
}

void PlaceMdiChild(QWidget* child, int left, int top, int width, int height) {
    child->setGeometry(platform::Twips(left), platform::Twips(top), platform::Twips(width),
                       platform::Twips(height));
}

// Adds the frame on both sides and, if asked, the style's scroll bar: a 1-pixel frame and a
// 17-pixel bar add 2 + 17 = 19 pixels, converted to twips.
int GridFitWidth(const QFrame& grid, int columnsWidth, bool scrolls) {
    int px = 2 * grid.frameWidth();
    if (scrolls)
        px += grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    return columnsWidth + px * platform::TwipsPerPixel;
}

void WidgetFont::SetFontName(const std::string& name) {
    // Works on a copy of the font, so size and weight survive a change of family.
    QFont f = m_widget->font();
    f.setFamily(QString::fromStdString(name));
    m_widget->setFont(f);
}

void WidgetFont::SetFontSize(float points) {
    QFont f = m_widget->font();
    // Sizes are whole points in the forms (8); a fraction keeps its value.
    f.setPointSizeF(points);
    m_widget->setFont(f);
}

} // namespace norms::forms
