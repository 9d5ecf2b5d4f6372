package enumswitch;

import java.util.concurrent.TimeUnit;

class U {
    int f(TimeUnit u) {
        switch (u) {
        case DAYS:
            return 1;
        case HOURS:
            return 2;
        default:
            return 0;
        }
    }
}
