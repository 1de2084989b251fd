#pragma once
// The level's end on screen: firework bursts over the board, one after another, each growing
// from a spark to full size while it fades out. The bursts are the image children of one host
// node of the main window, hidden at rest; the show leaves them hidden again. Harmless without
// a host or once the host is gone.
#include <vector>

#include "platform/scene/node.h"

namespace bb {

class FireworksShow {
  public:
    static constexpr float kBurstGap = 0.22f;  // seconds between the starts of two bursts
    static constexpr float kBurstTime = 0.9f;  // seconds one burst lasts
    static constexpr float kStartScale = 0.25f;
    static constexpr float kEndScale = 1.2f;

    FireworksShow() = default;
    explicit FireworksShow(Node* host);

    // Starts the bursts; a show still running starts over.
    void Play();
    // Seconds from Play until the last burst has gone.
    float Duration() const;
    int BurstCount() const { return static_cast<int>(_bursts.size()); }

  private:
    void Stop();

    std::vector<NodeRef> _bursts;
};

}  // namespace bb
