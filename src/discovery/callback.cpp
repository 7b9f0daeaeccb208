#include <hxapi/base.h>
#include <hxapi/discovery.h>

#include <new>

namespace hxapi {
namespace {

const int kNoRecordValue = HXAPI_FAILED;
const std::string kNoRecordMessage = "error_code impl not initialized";

}  // namespace

struct error_code::record {
  int value;
  std::string message;
};

error_code::error_code() : error_code(HXAPI_OK, {}) {}

error_code::error_code(const int& value, const std::string& message) {
  try {
    record_ = std::make_unique<record>(record{value, message});
  } catch (const std::bad_alloc&) {
    // Without its record the object reads as a failure.
  }
}

error_code::~error_code() = default;

const int& error_code::value() const { return record_ ? record_->value : kNoRecordValue; }

const std::string& error_code::message() const { return record_ ? record_->message : kNoRecordMessage; }

bool error_code::operator!() const { return value() == HXAPI_OK; }

callback::callback() = default;
callback::callback(const callback&) = default;
callback& callback::operator=(const callback&) = default;
callback::~callback() = default;

}  // namespace hxapi
