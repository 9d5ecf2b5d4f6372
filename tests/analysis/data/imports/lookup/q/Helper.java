package q;

public class Helper {
}
