/*
 * Test support for watching a behaviour's life: hooks append text lines to a journal the test
 * owns, and optional actions let a test change the scene in the middle of a hook. A test attaches
 * the behaviour, steps frames with the helper at the end, then compares the journal, whose order
 * is the order of the calls.
 */
#pragma once
// A behaviour that writes every life hook it receives into a shared journal.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/drivers.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/node.h"

namespace bb::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
  public:
    explicit Recorder(Journal* journal = nullptr, std::string tag = "")
        : journal(journal), tag(std::move(tag)) {}
    const char* TypeName() const override { return "Recorder"; }
    // The copy constructor also copies the journal pointer, tag, actions and update count, so a
    // clone writes to the same journal under the same tag.
    std::shared_ptr<Component> Clone() const override { return std::make_shared<Recorder>(*this); }

    // Not owned, so it must outlive this object, OnDestroy included; null turns recording off.
    Journal* journal;
    std::string tag;
    // Optional actions run inside a hook, to mutate the scene from there.
    std::function<void()> onUpdate;
    std::function<void()> onEnable;
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    int updates = 0;

  protected:
    // Tag "a" and hook "Start" give "a:Start".
    void Note(const char* hook) {
        if (journal) {
            journal->push_back(tag + ":" + hook);
        }
    }
    void OnCreate() override { Note("OnCreate"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        // Noted before the action runs, so whatever the action triggers appears after this entry.
        Note("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override {
        Note("OnEnable");
        if (onEnable) {
            onEnable();
        }
    }
    void OnDisable() override {
        Note("OnDisable");
        if (onDisable) {
            onDisable();
        }
    }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) {
            onDestroy();
        }
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override {
        Note(focused ? "Focus(true)" : "Focus(false)");
    }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnAnimationEvent(const std::string& name) override {
        if (journal) {
            journal->push_back(tag + ":event " + name);
        }
    }
};

inline void RunFrames(int n) {
    HeadlessDriver().RunFrames(n);
}

}  // namespace bb::test
