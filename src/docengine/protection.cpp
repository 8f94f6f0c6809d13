/*
 * Reads and removes document protection in the settings part that the main part links to.
 * protectionType maps the edit value of an enforced documentProtection element to 0–3, and any
 * other case to -1. unprotect removes the element unless it carries a password hash, then marks
 * the settings part changed.
 */
#include "protection.h"
#include "xmlio.h"

#include "automationerror.h"
#include "wml.h"
#include "wordpackage.h"

#include <cstring>

namespace {

pugi::xml_node protectionElement(WordPackage &package)
{
    const std::string settingsPart = package.partByType(package.mainPart(), reltype::settings);
    // With no settings relationship from the main part there is no protection, and a null node is
    // returned.
    if (settingsPart.empty())
        return {};
    pugi::xml_node root = package.xml(settingsPart).document_element();
    wml::Names names(root);
    return root.child(names.w("documentProtection").c_str());
}

bool isEnforced(const pugi::xml_node &protection, const wml::Names &names)
{
    const std::string value = protection.attribute(names.a("enforcement").c_str()).value();
    // Only "1", "true" and "on" enforce; a missing attribute or a value such as "0" or "false"
    // means the document reads as unprotected.
    return value == "1" || value == "true" || value == "on";
}

} // namespace

int protectionType(WordPackage &package)
{
    const pugi::xml_node protection = protectionElement(package);
    if (!protection)
        return -1;
    const wml::Names names(xmlio::rootElementOf(protection));
    if (!isEnforced(protection, names))
        return -1;
    const std::string edit = protection.attribute(names.a("edit").c_str()).value();
    if (edit == "trackedChanges")
        return 0;
    if (edit == "comments")
        return 1;
    if (edit == "forms")
        return 2;
    if (edit == "readOnly")
        return 3;
    // An edit value outside these four, such as "none", also gives -1.
    return -1;
}

void unprotect(WordPackage &package)
{
    pugi::xml_node protection = protectionElement(package);
    if (!protection)
        return;
    const wml::Names names(xmlio::rootElementOf(protection));
    // A hash in either the older or the newer attribute name blocks removal; an attribute that is
    // present but empty does not.
    for (const char *hash : {"hash", "hashValue"})
        if (*protection.attribute(names.a(hash).c_str()).value())
            throw AutomationError(AutomationErrors::WrongPassword,
                                  "The password is incorrect: " + package.fileName()
                                          + " is protected with a password and cannot be "
                                            "unprotected without it.");
    // The element is removed whether or not it was enforced.
    protection.parent().remove_child(protection);
    package.markChanged(package.partByType(package.mainPart(), reltype::settings));
}
