// The board's pool of score labels and their launch.
#include "board/grid.h"

namespace bb {

// The template is itself the first pooled label, which makes 31 in all. _scoreTemplate must be set
// before the loop, or CreateScoreItem would call back into this method.
void Grid::InitScoreItems(std::unique_ptr<IScoreItemView> scoreTemplate) {
    constexpr int kInitialClones = 30;
    _scoreItems.clear();
    _allScoreItems.clear();
    _allScoreItems.push_back(std::make_unique<ScoreItem>(std::move(scoreTemplate)));
    _scoreTemplate = _allScoreItems.back().get();
    _scoreItems.push_back(_scoreTemplate);
    for (int i = 0; i < kInitialClones; ++i) {
        ScoreItem* item = CreateScoreItem();
        item->SetActive(false);
        _scoreItems.push_back(item);
    }
    _scoreTemplate->SetActive(false);
}

// The new label is owned by _allScoreItems but not put in the free list; that is left to the
// caller.
ScoreItem* Grid::CreateScoreItem() {
    if (_scoreTemplate == nullptr)
        InitScoreItems(nullptr);
    _allScoreItems.push_back(_scoreTemplate->Clone());
    return _allScoreItems.back().get();
}

// Labels leave at the front and return at the back, so the one idle longest is reused first. An
// empty pool grows by one clone.
ScoreItem* Grid::GetScoreItem() {
    if (_scoreItems.empty())
        return CreateScoreItem();
    ScoreItem* item = _scoreItems.front();
    _scoreItems.erase(_scoreItems.begin());
    item->SetActive(true);
    item->SetScore(0);
    return item;
}

Vec3 Grid::TileWorldPos(const TileData& data) const {
    if (data.view != nullptr)
        return data.view->Position();
    const Vec2 centre = GetTileCenter(data.x, data.y);
    return {centre.x, centre.y, 0.0f};
}

void Grid::AddScoreItem(int index, TileData& data, Vec3 dest) {
    ScoreItem* item = GetScoreItem();
    const Vec3 from = TileWorldPos(data);
    item->SetPosition(from);
    item->SetScore(ScoreOf(index));
    item->MoveFromTo(
        from, dest,
        [this](ScoreItem& landed) {
            landed.SetActive(false);
            // The label is free again before its amount is reported. The free list holds plain
            // pointers, which stay valid because _allScoreItems keeps the label.
            _scoreItems.push_back(&landed);
            if (OnAddScore)
                OnAddScore(landed.Score());
        },
        Const::SCORE_FLY_TIME, ScorePopTime(index));
}

}  // namespace bb
