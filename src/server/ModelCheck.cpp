#include "server/ModelCheck.h"

#include <fmt/core.h>
#include <pugixml.hpp>

#include "server/Protocol.h"

namespace server {
namespace {

// pugixml walks a tree without recursion, so a hostile depth cannot exhaust the stack; the walk stops at the limit.
class DepthWalker : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override {
        // depth() counts from 0 for the root's children; the root is level 1.
        if (node.type() == pugi::node_element) too_deep_ = depth() + 2 > kMaxModelDepth;
        return !too_deep_;
    }
    bool TooDeep() const { return too_deep_; }

private:
    bool too_deep_ = false;
};

}  // namespace

std::optional<std::string> FindModelFault(std::string_view xml) {
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!result) return fmt::format("not well-formed XML at byte {}: {}", result.offset, result.description());
    pugi::xml_node root = document.document_element();
    if (!root) return std::string("no root element");
    // The parser takes a list of elements as a document; a model is one element, and the game reads only the first.
    for (pugi::xml_node node = root.next_sibling(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) return std::string("more than one root element");
    DepthWalker walker;
    root.traverse(walker);
    if (walker.TooDeep()) return fmt::format("elements nested deeper than {} levels", kMaxModelDepth);
    return std::nullopt;
}

}  // namespace server
