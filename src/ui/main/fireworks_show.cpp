/*
 * Plays a staggered run of firework bursts made from a host node's image children. The constructor
 * collects those children and hides them; Play resets the lot, then gives each burst its own
 * delayed tweens. Bursts are kept as references and looked up again at each use, so one that has
 * gone is skipped.
 */
#include "ui/main/fireworks_show.h"

#include "platform/scene/graphic.h"
#include "platform/tween/node_tweens.h"
#include "platform/tween/tween.h"

namespace bb {

FireworksShow::FireworksShow(Node* host) {
    if (host == nullptr)
        return;
    for (const auto& child : host->Children()) {
        if (child->GetComponent<Graphic>() != nullptr)
            _bursts.emplace_back(child.get());
    }
    Stop();
}

float FireworksShow::Duration() const {
    // The size is unsigned, so the empty case must be split off before subtracting 1. Three bursts
    // give 0.22 * 2 + 0.9 = 1.34 seconds.
    return _bursts.empty() ? 0.0f : kBurstGap * static_cast<float>(_bursts.size() - 1) + kBurstTime;
}

void FireworksShow::Stop() {
    for (const NodeRef& ref : _bursts) {
        Node* burst = ref.Get();
        if (burst == nullptr)
            continue;
        KillTweensOf(burst);
        // The fades run on the graphic and the scaling on the node, so both targets need their
        // tweens killed.
        if (Graphic* image = burst->GetComponent<Graphic>())
            KillTweensOf(image);
        burst->SetActive(false);
    }
}

void FireworksShow::Play() {
    Stop();
    float delay = 0;
    for (const NodeRef& ref : _bursts) {
        Node* burst = ref.Get();
        Graphic* image = burst != nullptr ? burst->GetComponent<Graphic>() : nullptr;
        if (image == nullptr)
            continue;
        burst->SetLocalScale({kStartScale, kStartScale, 1});
        image->SetAlpha(0);
        burst->SetActive(true);
        // Invisible until its turn, then a flash that swells and fades.
        Fade(image, 1, 0.08f).SetDelay(delay);
        Scale(burst, Vec3{kEndScale, kEndScale, 1}, kBurstTime)
            .SetDelay(delay)
            .SetEase(Ease::OutQuad);
        NodeRef keep = ref;
        Fade(image, 0, kBurstTime - 0.3f).SetDelay(delay + 0.3f).OnComplete([keep] {
            if (Node* done = keep.Get())
                done->SetActive(false);
        });
        delay += kBurstGap;
    }
}

}  // namespace bb
