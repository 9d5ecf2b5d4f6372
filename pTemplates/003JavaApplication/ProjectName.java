/*
 * Main.java of [$PROJECTNAME]
 * Created on [$PROJECTDATE]
 */

public class Main {

	public static void main(String[] args) {
		System.out.println("Hello from [$PROJECTNAME]");
	}
}
