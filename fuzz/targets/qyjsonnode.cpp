// The publisher SDK's JSON messages, walked the way its handlers walk them.
#include "publisher/utils/QYJsonNode.h"

#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/serialization/JsonReader.h"

namespace {

void Walk(const QYJsonNode& node, int depth) {
    (void)node.Value();
    (void)node.AsInt();
    (void)node.Count();
    // The bound follows the reader's own limit, so changing MaxJsonDepth moves this check with it.
    // Depth counts from 0 at the root.
    if (depth > engine::MaxJsonDepth + 1) fuzz::Fail("a parsed node deeper than the bound");
    for (const auto& [key, child] : node.Children()) {
        (void)node[key];
        Walk(child, depth + 1);
    }
    // Elements are reached both by iteration and by index, two paths that handlers may take.
    int index = 0;
    for (const auto& child : node.Elements()) {
        (void)node[index++];
        Walk(child, depth + 1);
    }
}

}  // namespace

FUZZ_TARGET() {
    auto node = QYJsonNode::Parse(fuzz::Text(data, size));
    if (!node) return;
    Walk(*node, 0);
    // Texts are compared instead of trees, so the first written form must already be stable.
    std::string written = node->ToString();
    auto again = QYJsonNode::Parse(written);
    if (!again) fuzz::Fail("own output does not parse");
    if (again->ToString() != written) fuzz::Fail("read, write, read changed");
}
