#pragma once

#include <QLabel>

// A sunken status bar panel that never draws past its edge: a text too long for the panel is
// cut with an ellipsis and shown whole as the panel's hint.
class TStatusPanel : public QLabel
{
public:
    explicit TStatusPanel(QWidget* parent);
    // The width the whole text needs.
    int TextWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
