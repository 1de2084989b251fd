#pragma once
// The drawing side of the praise word: the part "root" and the word images "word_1",
// "word_2", "word_3" of the main window's praise-word host. The words' timing lives in
// UIMergeInfo; this view mirrors the root's height and the words' alpha onto the part.
#include <array>
#include <memory>

#include "board/merge_info.h"
#include "platform/scene/node.h"

namespace bb {

class Image;

class MergeInfoView final : public IMergeInfoView {
  public:
    explicit MergeInfoView(Node* host);

    void SetRootLocalY(float y) override;
    void SetWordAlpha(int index, float alpha) override;

    Node* Root() const { return _root.Get(); }
    Image* Word(int index) const;

  private:
    NodeRef _host;
    NodeRef _root;
    std::array<std::weak_ptr<Image>, UIMergeInfo::WORD_COUNT> _words;
};

// The view over the host node; null for a null host.
std::unique_ptr<IMergeInfoView> CreateMergeInfoView(Node* mergeInfoHost);

}  // namespace bb
