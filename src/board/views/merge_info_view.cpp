/*
 * Finds the praise-word images once, in the constructor, and then passes heights and alphas on to
 * them. The nodes and images are held weakly, and each setter looks its target up again, so calls
 * do nothing once the part is gone.
 */
#include "board/views/merge_info_view.h"

#include <string>

#include "board/views/view_lookup.h"
#include "platform/log/log.h"
#include "platform/scene/graphic.h"

namespace bb {

MergeInfoView::MergeInfoView(Node* host) : _host(host), _root(views::LookupNode(host, "root")) {
    Node* root = _root.Get();
    for (int i = 0; i < UIMergeInfo::WORD_COUNT; ++i) {
        const std::string name = "word_" + std::to_string(i + 1);
        // Index 0 is "word_1". The host is searched first and the root part second, so a word may
        // be placed under either.
        Image* word = views::LookupComponent<Image>(host, name);
        if (word == nullptr && root != nullptr)
            word = views::LookupComponent<Image>(root, name);
        if (word == nullptr && host != nullptr)
            log::Error("<color=red>{}: praise word '{}' is missing</color>", host->Name(), name);
        _words[static_cast<std::size_t>(i)] = WeakOf(word);
    }
}

// Null for an index out of range, a lost host or a destroyed word, so callers need just one check.
Image* MergeInfoView::Word(int index) const {
    if (index < 0 || index >= UIMergeInfo::WORD_COUNT || _host.Get() == nullptr)
        return nullptr;
    auto word = _words[static_cast<std::size_t>(index)].lock();
    return word != nullptr && word->GetNode() != nullptr && !word->GetNode()->IsDestroyed()
               ? word.get()
               : nullptr;
}

void MergeInfoView::SetRootLocalY(float y) {
    if (Node* root = _root.Get())
        root->SetLocalPosition({0.0f, y, root->LocalPosition().z});
}

void MergeInfoView::SetWordAlpha(int index, float alpha) {
    // The tint is set to white along with the alpha, so any other colour on the word is replaced.
    if (Image* word = Word(index))
        word->SetColor({1.0f, 1.0f, 1.0f, alpha});
}

std::unique_ptr<IMergeInfoView> CreateMergeInfoView(Node* mergeInfoHost) {
    return mergeInfoHost != nullptr ? std::make_unique<MergeInfoView>(mergeInfoHost) : nullptr;
}

}  // namespace bb
