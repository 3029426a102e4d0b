#pragma once
// The evening drawn as a graph, for a writer who wants to see every branch at
// once: story events on the time axis with the chat events and work-log
// stages of each minute, the chat's conditions, reply options and the story
// variables they set, the group files, the windows the story opens, both
// endings, and act 2's event catalogue. What no way of playing reaches is red.
//
// Written as Graphviz DOT; `Write` turns it into SVG with Graphviz's `dot`.
#include <string>
#include <vector>

class StoryGraph {
public:
    struct Node {
        std::string id;     // ours, never taken from the content
        std::string label;  // as shown, lines separated by '\n'
        std::string kind;   // "story", "chat", "reply", "file", "variable", "window", "ending", "segment", "jam", ...
        bool reachable = true;
        int minute = -1;  // on the time axis; -1 off it
    };
    struct Edge {
        std::string from, to;
        std::string label;
        bool blocks = false;  // a blocking event: drawn as a dotted red line
    };
    std::vector<Node> nodes;
    std::vector<Edge> edges;

    // The graph of the content under the resource root.
    static StoryGraph Build();
    std::string Dot() const;
    const Node* Find(const std::string& kind, const std::string& labelPart) const;

    // Writes the graph of the content in `folder` to `file`: SVG through Graphviz's
    // `dot`, or the DOT text itself when the name ends in ".dot". Empty on success, else what went wrong.
    static std::string Write(const std::string& folder, const std::string& file);
};
