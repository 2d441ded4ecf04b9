/*
 * Gathers the text below an XML node by walking its children depth first and appending to one
 * string.
 */
#include "engine/net/Xml.h"

namespace engine::xml {

namespace {
void collect(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Other node types, such as comments and processing instructions, add nothing.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
        else if (child.type() == pugi::node_element) collect(child, out);
    }
}
}  // namespace

std::string innerText(const pugi::xml_node& node) {
    std::string out;
    collect(node, out);
    return out;
}

}  // namespace engine::xml
