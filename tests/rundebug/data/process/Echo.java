// Prints the bytes it reads from standard input, one line of hex per input line.
public class Echo {
    public static void main(String[] args) throws Exception {
        System.out.println("ready");
        StringBuilder line = new StringBuilder();
        int b;
        while ((b = System.in.read()) >= 0) {
            line.append(String.format("%02x ", b));
            if (b == '\n') {
                System.out.println("got: " + line.toString().trim());
                line.setLength(0);
            }
        }
        System.out.println("eof");
    }
}
