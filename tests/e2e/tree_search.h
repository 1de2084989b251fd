#pragma once
// Searches in the node trees that the automation's `tree` command answers.
#include <string>

#include <nlohmann/json.hpp>

namespace bb::e2e {

// The first node of that name, depth first; null when none.
inline const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name)
        return &node;
    if (const auto children = node.find("children"); children != node.end()) {
        for (const auto& child : *children) {
            if (const nlohmann::json* found = FindNode(child, name))
                return found;
        }
    }
    return nullptr;
}

// The first text on a node of that name, depth first; empty when none.
inline std::string TextNamed(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name && node.contains("text"))
        return node["text"].get<std::string>();
    if (const auto children = node.find("children"); children != node.end()) {
        for (const auto& child : *children) {
            if (std::string text = TextNamed(child, name); !text.empty())
                return text;
        }
    }
    return {};
}

}  // namespace bb::e2e
