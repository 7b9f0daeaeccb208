#pragma once

#include <array>
#include <memory>

#include "core/secret.h"
#include "decode/decore/decore.h"

namespace hx::decore {

/// One decoder together with the blocks that it works in.
class DecoreInstance {
 public:
  /// Allocates what the mode needs and runs the init command. Null when that refuses the size or the format.
  static std::unique_ptr<DecoreInstance> Open(Mode mode, int width, int height, OutputFormat format, bool decodeOrder);

  DecoreInstance(const DecoreInstance&) = delete;
  DecoreInstance& operator=(const DecoreInstance&) = delete;
  ~DecoreInstance() { Run(Command::kRelease); }

  Result Run(Command command, Argument p1 = nullptr, Argument p2 = nullptr) {
    return Decore(&handle_, command, p1, p2);
  }

  const DecoreStream& stream() const { return stream_; }
  const DecoreHandle& handle() const { return handle_; }

 private:
  DecoreInstance() = default;

  void Allocate(const DecoreMemory& memory);

  DecoreHandle handle_;
  DecoreStream stream_;
  std::array<Bytes, 3> pictures_;
  Bytes display_;
  SecretBytes state_;
  Bytes tables_;
  Bytes bitstream_;
};

}  // namespace hx::decore
