/*
 * Turns a DrawList into lines of text and back. WriteFrameFile puts the clear colour and the
 * orthographic size on a head line that starts with the word frame, then the items in list order;
 * ReadFrameFile parses the same fields in the same order, so a change to one needs the matching
 * change in the other. Num formats the floats, while EscapeText and UnescapeText keep a label's
 * line breaks inside its one line.
 */
#pragma once
// Frames kept as text, so a picture test can draw exactly the frame a reference picture was made from, however
// the scene's layout moves on later. One line per item; numbers round-trip exactly.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ui/DrawList.h"

namespace zumlo::testing {

// Backslashes are doubled too, so a text that really holds a backslash followed by n comes back as
// those two characters and not as a line break.
inline std::string EscapeText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

inline std::string UnescapeText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash takes the next character with it: n becomes a line break, another character
        // stands for itself. A backslash at the very end has no partner and is kept.
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

inline std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

inline bool WriteFrameFile(const DrawList& frame, const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    const Color& k = frame.clearColor;
    f << "frame " << Num(k.r) << ' ' << Num(k.g) << ' ' << Num(k.b) << ' ' << Num(k.a) << ' '
      << Num(frame.orthographicSize) << '\n';
    for (const DrawItem& it : frame.items) {
        const bool label = it.kind == DrawItem::Kind::Label;
        f << (label ? 'L' : 'S');
        for (float v : {it.x, it.y, it.width, it.height, it.angle, it.color.r, it.color.g, it.color.b, it.color.a,
                        it.fillAmount, it.fontSize})
            f << ' ' << Num(v);
        // The text goes last because it may hold spaces: the reader takes the fields before it by
        // whitespace and the remainder of the line whole.
        f << ' ' << (it.bold ? 1 : 0) << ' ' << static_cast<int>(it.align) << ' ' << it.depth << ' '
          << (label ? EscapeText(it.text) : it.spriteName) << '\n';
    }
    return static_cast<bool>(f);
}

inline bool ReadFrameFile(const std::string& path, DrawList& frame) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    if (!std::getline(f, line)) return false;
    {
        std::istringstream head(line);
        std::string word;
        head >> word >> frame.clearColor.r >> frame.clearColor.g >> frame.clearColor.b >> frame.clearColor.a >>
            frame.orthographicSize;
        if (word != "frame" || !head) return false;
    }
    frame.items.clear();
    while (std::getline(f, line)) {
        if (line.empty()) continue;
        std::istringstream in(line);
        char kind = 0;
        DrawItem it;
        int bold = 0, align = 0;
        in >> kind >> it.x >> it.y >> it.width >> it.height >> it.angle >> it.color.r >> it.color.g >> it.color.b >>
            it.color.a >> it.fillAmount >> it.fontSize >> bold >> align >> it.depth;
        if (!in || (kind != 'L' && kind != 'S')) return false;
        std::string rest;
        std::getline(in, rest);
        // Only the one separating space goes; further leading spaces belong to the text.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        it.kind = kind == 'L' ? DrawItem::Kind::Label : DrawItem::Kind::Sprite;
        it.bold = bold != 0;
        it.align = static_cast<TextAlign>(align);
        if (kind == 'L')
            it.text = UnescapeText(rest);
        else
            it.spriteName = rest;
        frame.items.push_back(std::move(it));
    }
    return true;
}

}  // namespace zumlo::testing
