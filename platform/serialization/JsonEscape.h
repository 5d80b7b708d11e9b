#pragma once

namespace engine {

// The character a one-letter escape of a JSON string stands for (\n, \t,
// \" ...), or 0 when the letter is no such escape (\u or anything else).
constexpr char JsonSimpleEscape(char e) {
    switch (e) {
        case '"':
        case '\\':
        case '/':
            return e;
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return 0;
    }
}

}  // namespace engine
