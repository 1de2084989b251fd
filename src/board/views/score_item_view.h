#pragma once
// The drawing side of a score label: a view part whose text "txt_score" shows the amount, with
// an optional dark copy "txt_shadow" drawn beneath it so that the amount stays legible over balls
// of its own colour and over the removal sparkle. The label's state and flight live in
// ScoreItem; this view mirrors them onto the part. Copies are placed beside the template under
// the same parent. Harmless once the part is destroyed.
#include <memory>
#include <string>

#include "board/score_item.h"
#include "platform/scene/node.h"

namespace bb {

class Text;

class ScoreItemView final : public IScoreItemView {
  public:
    explicit ScoreItemView(Node* root);

    void SetText(const std::string& text) override;
    void SetActive(bool active) override;
    void SetPosition(Vec3 world) override;
    void SetScale(float scale) override;
    std::unique_ptr<IScoreItemView> Clone() const override;

    Node* Root() const { return _root.Get(); }
    Text* Label() const;
    // Null when the part has no shadow.
    Text* Shadow() const;

  private:
    NodeRef _root;
    std::weak_ptr<Text> _txtScore;
    std::weak_ptr<Text> _txtShadow;
};

// The view over the score label template itself; null for a null template.
std::unique_ptr<IScoreItemView> CreateScoreItemView(Node* scoreTemplate);

}  // namespace bb
