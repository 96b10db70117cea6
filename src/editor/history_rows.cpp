#include "editor/history_rows.h"

#include "level/map.h"

std::vector<THistoryRow> HistoryRows(const std::vector<THistoryStep>& steps, int position,
                                     std::optional<int> savedPosition, int droppedSteps)
{
    std::vector<THistoryRow> rows;
    rows.reserve(steps.size() + 1);
    // The oldest state held: the level as opened, unless the ring has let go of the steps
    // between (or of the start of the oldest step it holds).
    const bool cut = droppedSteps > 0 || (!steps.empty() && steps.front().Partial);
    std::string first = "Level as opened";
    if (cut) {
        first = droppedSteps == 1 ? "1 earlier step no longer held"
                                  : std::to_string(droppedSteps) + " earlier steps no longer held";
        if (droppedSteps == 0)
            first = "The start of the next step is no longer held";
    }
    rows.push_back({first});
    for (const THistoryStep& step : steps)
        rows.push_back({step.Partial ? step.Name + " (its start no longer held)" : step.Name});
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int at = static_cast<int>(row);
        rows[row].Current = at == position;
        rows[row].Undone = at > position;
        rows[row].Saved = savedPosition == at;
    }
    return rows;
}

std::vector<THistoryRow> HistoryRows(const TMap& map)
{
    return HistoryRows(map.HistorySteps(), map.HistoryPosition(), map.SavedHistoryPosition(),
                       map.DroppedHistorySteps());
}
