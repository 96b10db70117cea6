/*
 * Paints the label's text itself, cut to the width there is at each paint, and sets or clears the
 * hint to match.
 */
#include "ui/status_panel.h"

#include <QPainter>
#include <QStyle>

TStatusPanel::TStatusPanel(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumWidth(0);
}

int TStatusPanel::TextWidth() const
{
    // The last 6 are the 3 pixels paintEvent keeps free on each side.
    return fontMetrics().horizontalAdvance(text()) + 2 * frameWidth() + 2 * margin() + 6;
}

void TStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect inside = contentsRect().adjusted(3, 0, -3, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, inside.width());
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, shown);
    setToolTip(shown == text() ? QString() : text());
}
