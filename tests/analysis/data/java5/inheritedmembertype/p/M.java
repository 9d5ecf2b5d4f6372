package inheritedmembertype.p;

public class M {
    public interface Listener {
        void changed();
    }
}
