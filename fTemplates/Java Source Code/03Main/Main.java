/*
 * FileName
 * Created on FileDate
 */

public class FileName {

	public static void main(String[] args) {
	}
}
