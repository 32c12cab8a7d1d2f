#pragma once
// A failure inside the cross-promotion, with the kind, message and origin its log line shows.
#include <stdexcept>
#include <string>
#include <typeinfo>

class PromotionFailure : public std::runtime_error {
  public:
    PromotionFailure(std::string kind, const std::string& message, std::string origin)
        : std::runtime_error(message), kind_(std::move(kind)), origin_(std::move(origin)) {}

    const std::string& kind() const { return kind_; }
    const std::string& origin() const { return origin_; }
    // "Kind: message (at Origin)"
    std::string description() const { return kind_ + ": " + what() + " (at " + origin_ + ")"; }

    // The same form for any other failure caught at `origin`.
    static std::string describe(const std::exception& e, const std::string& origin) {
        return std::string(typeid(e).name()) + ": " + e.what() + " (at " + origin + ")";
    }

  private:
    std::string kind_;
    std::string origin_;
};
