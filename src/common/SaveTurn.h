#pragma once

namespace velloran::files {

class Folder;

// Saves into the folders of one parent take turns, so that a save carrying a folder's other files
// never meets another save exchanging and removing that folder. Between programs where the system
// can lock a folder; on Windows within one program, the project's lock keeping programs apart there.
// Defined with the system calls of each platform.
class SaveTurn {
public:
    explicit SaveTurn(const Folder& parent);
    ~SaveTurn();
    SaveTurn(const SaveTurn&) = delete;
    SaveTurn& operator=(const SaveTurn&) = delete;
};

} // namespace velloran::files
