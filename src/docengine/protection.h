#pragma once

class WordPackage;

// Document protection as stored in the settings part: the automation model's protection
// type (-1 none, 0 tracked changes, 1 comments, 2 forms, 3 read only).
int protectionType(WordPackage &package);

// Removes protection that has no password. Protection with a stored password hash
// cannot be removed without the password and throws AutomationError.
void unprotect(WordPackage &package);
