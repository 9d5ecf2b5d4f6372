/*
 * FileName
 * Created on FileDate
 */

public class FileName {

	public FileName() {
	}
}
