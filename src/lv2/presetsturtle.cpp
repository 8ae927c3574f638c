/*
 * Writes a Turtle document that offers each factory riff as an LV2 preset. The text is built in
 * one string: prefixes, then the two state properties, then one block for each riff, whose pattern
 * is encoded to bytes and embedded as base64. With no riffs the result is just the prefixes and
 * properties.
 */
#include "lv2/presetsturtle.h"

#include "lv2/patternsource.h"
#include "lv2protocol/protocol.h"
#include <serd/serd.h>

namespace plectora::lv2 {

using namespace protocol;

namespace {

std::string base64(const PatternBytes& bytes) {
    // Line wrapping is off because the text goes into a single-quoted-line literal, which may not
    // hold line breaks; 128 bytes become 172 characters.
    SerdNode node = serd_node_new_blob(bytes.data(), bytes.size(), false);
    // Copied out before the node, which owns its buffer, is freed.
    std::string text(reinterpret_cast<const char*>(node.buf), node.n_bytes);
    serd_node_free(&node);
    return text;
}

} // namespace

std::string presetsturtle(std::span<const FactoryRiff> riffs) {
    std::string text = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                       "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                       "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                       "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                       "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                       "@prefix xsd:   <http://www.w3.org/2001/XMLSchema#> .\n";
    // The two keys of the plugin's state that a preset sets.
    text += "\n<" + std::string(patternbytesuri) +
            ">\n\ta rdf:Property ;\n\trdfs:label \"pattern bytes\" ;\n"
            "\trdfs:comment \"The 128 bytes of the pattern file that the instrument plays.\" .\n";
    text += "\n<" + std::string(seeduri) +
            ">\n\ta rdf:Property ;\n\trdfs:label \"seed\" ;\n"
            "\trdfs:comment \"The seed of the noise burst that plucks the string.\" .\n";
    for (const FactoryRiff& riff : riffs) {
        const PatternBytes bytes =
            encodepattern(packsettings(factorypattern(riff), factorysettings(riff)));
        // The id and the label are inserted unescaped, so an id must be valid within an IRI, and a
        // label may hold no double quote, backslash or line break.
        text += "\n<" + std::string(presetprefix) + std::string(riff.id) + ">\n";
        text += "\ta pset:Preset ;\n";
        text += "\tlv2:appliesTo <" + std::string(pluginuri) + "> ;\n";
        text += "\trdfs:label \"" + std::string(riff.label) + "\" ;\n";
        text += "\tstate:state [\n";
        text += "\t\t<" + std::string(patternbytesuri) + "> \"" + base64(bytes) +
                "\"^^xsd:base64Binary ;\n";
        text +=
            "\t\t<" + std::string(seeduri) + "> \"" + std::to_string(pluginseed) + "\"^^xsd:long\n";
        text += "\t] .\n";
    }
    return text;
}

} // namespace plectora::lv2
