#include "SteadyScrollBar.h"

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // The page step sets the length of the handle beside the range; over
    // an empty range the handle takes the whole groove (or is not drawn)
    // whatever the steps. A change of steps that leaves the bar as it was
    // drawn asks for no paint.
    if (change == SliderStepsChange
        && (minimum() == maximum() || (singleStep() == shownSingleStep_ && pageStep() == shownPageStep_)))
        return;
    shownSingleStep_ = singleStep();
    shownPageStep_ = pageStep();
    QScrollBar::sliderChange(change);
}
