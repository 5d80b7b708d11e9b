/*
 * Exposes a template's GUID through a small interface, so callers can read it without knowing the
 * component. The string starts empty until GenerateNewGUID or a field visitor fills it.
 */
#pragma once
#include <string>

#include "platform/core/Component.h"

class INestedTemplate {
public:
    virtual ~INestedTemplate() = default;
    virtual const std::string& TemplateGuid() const = 0;
};

// Carries the identity of a template nested in another.
class NestedTemplate : public engine::Component, public INestedTemplate {
public:
    std::string templateGuid;

    template <class V>
    void Fields(V& v) {
        v("templateGuid", templateGuid);
    }

    const std::string& TemplateGuid() const override { return templateGuid; }
    void GenerateNewGUID();
};
