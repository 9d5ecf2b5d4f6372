package overloadarguments;

import java.nio.ByteBuffer;

class Buffers {
    void skip(ByteBuffer in, String name) {
        in.position(in.position() + name.length());
    }

    class Inner {
        String describe() {
            return String.valueOf(Buffers.this) + String.valueOf(Buffers.this.hashCode());
        }
    }
}
