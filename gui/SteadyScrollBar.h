#pragma once
// A scroll bar that is painted again only when it would look different.
//
// A text box sets its scroll bar's steps again at every change of its text
// or its layout, often to the values they already had, or while its text
// fits and the bar has nothing to scroll; the toolkit paints the bar again
// all the same, with the frames beneath it. After a click of Générer over
// a short text, that was a third of the repaint.

#include <QScrollBar>

class SteadyScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;

private:
    // The steps the bar was last painted with.
    int shownSingleStep_ = -1;
    int shownPageStep_ = -1;
};
