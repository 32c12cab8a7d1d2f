#pragma once
// A template: an object hierarchy read from a template file, copied into the scene on demand.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

struct TemplateData {
    std::string name; // the template's root object name
    std::string file; // the file it came from, for error messages
    nlohmann::json root;
};

class ObjectTemplate {
  public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::shared_ptr<const TemplateData> data) : data_(std::move(data)) {}
    explicit operator bool() const { return data_ != nullptr; }
    const TemplateData* data() const { return data_.get(); }
    const std::string& name() const {
        static const std::string none;
        return data_ ? data_->name : none;
    }
    bool operator==(const ObjectTemplate& o) const { return data_ == o.data_; }

  private:
    std::shared_ptr<const TemplateData> data_;
};

} // namespace engine
