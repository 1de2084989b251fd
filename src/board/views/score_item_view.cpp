/*
 * Binds to a label part in the constructor and forwards text, visibility, position and scale to
 * it. The part is held weakly, so every setter first checks that it still exists. Clone copies the
 * part as it stands at that moment and binds a new view to the copy.
 */
#include "board/views/score_item_view.h"

#include "board/views/view_lookup.h"
#include "platform/scene/text.h"

namespace bb {

ScoreItemView::ScoreItemView(Node* root) : _root(root) {
    Text* label = views::LookupComponent<Text>(root, "txt_score");
    // Without a named "txt_score" the first text found among the children serves as the label.
    if (label == nullptr && root != nullptr)
        label = root->GetComponentInChildren<Text>(true);
    _txtScore = WeakOf(label);
    _txtShadow = WeakOf(views::LookupComponent<Text>(root, "txt_shadow"));
}

Text* ScoreItemView::Label() const {
    auto label = _txtScore.lock();
    return label != nullptr && _root.Get() != nullptr ? label.get() : nullptr;
}

Text* ScoreItemView::Shadow() const {
    auto shadow = _txtShadow.lock();
    return shadow != nullptr && _root.Get() != nullptr ? shadow.get() : nullptr;
}

void ScoreItemView::SetText(const std::string& text) {
    // Both texts get the same string, or the shadow would show an old amount beneath the label.
    if (Text* label = Label())
        label->SetText(text);
    if (Text* shadow = Shadow())
        shadow->SetText(text);
}

void ScoreItemView::SetActive(bool active) {
    if (Node* root = _root.Get())
        root->SetActive(active);
}

void ScoreItemView::SetPosition(Vec3 world) {
    if (Node* root = _root.Get())
        root->SetWorldPosition(world);
}

void ScoreItemView::SetScale(float scale) {
    if (Node* root = _root.Get())
        root->SetLocalScale({scale, scale, scale});
}

std::unique_ptr<IScoreItemView> ScoreItemView::Clone() const {
    Node* root = _root.Get();
    // With the part gone there is nothing to copy; the caller still gets a view, one whose setters
    // do nothing.
    if (root == nullptr)
        return std::make_unique<ScoreItemView>(nullptr);
    std::shared_ptr<Node> copy = Instantiate(*root, root->Parent());
    return std::make_unique<ScoreItemView>(copy.get());
}

std::unique_ptr<IScoreItemView> CreateScoreItemView(Node* scoreTemplate) {
    return scoreTemplate != nullptr ? std::make_unique<ScoreItemView>(scoreTemplate) : nullptr;
}

}  // namespace bb
