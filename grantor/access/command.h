// The argument vectors of the access-control tools: getfacl lists the
// access-control list of an object, setfacl grants a user rights on it.
//
// The words are given to the tool directly, never to a shell, so an object
// or user name is always exactly one argument. A user name is checked before
// it goes into an entry: it must not be able to add entries of its own.
#pragma once

#include <string>
#include <vector>

namespace grantor {

enum class Action {
    List = 0,       // show the access-control list
    ReadWrite = 1,  // read, write and change
    ReadOnly = 2,   // read only
};

enum class UserCheck {
    Valid,
    Empty,    // no name given
    Invalid,  // a ',' ':' or control character: it would split the entry
    Unknown,  // the user database does not know it
};

// Whether `user` can be named in an entry.
UserCheck checkUserName(const std::string &user);

// The words that run `action` on `object` for `user` (not used for List).
// A folder is granted recursively, together with the default entries that
// its new files and subfolders inherit; a file gets the access entry only
// (default entries exist on folders alone).
std::vector<std::string> accessCommand(Action action, const std::string &object, const std::string &user,
                                       bool folder);

// The environment the tools run with: their listing in UTF-8.
std::vector<std::string> toolEnvironment();

}  // namespace grantor
