package packageinfo;

class P {
}
